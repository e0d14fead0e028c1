chapter 6
season 2
slug 6
title: The Bell
  fr: La cloche
description: The light, the bell, and the keeper's return.
  fr: La lumière, la cloche, et le retour du gardien.
price 1
restart 0
length 240
next none

place lamproom
filter black
narrate: Midnight. Total darkness in the lamp room. Only your breathing.
  fr: Minuit. Obscurité totale dans la salle de la lampe. Seulement votre souffle.
think: The burner is back in place. I only need a match.
  fr: Le brûleur est de nouveau en place. Il ne me faut qu'une allumette.
filter none
enter mara worried
mara worried: Hurry, keeper. Boats are coming without lights.
  fr: Dépêchez-vous, gardienne. Des bateaux arrivent sans lumière.
choice
  option light: Light the lamp.
    fr: Allumer la lampe.
  option wait: Wait until they are close.
    fr: Attendre qu'ils soient proches.
@wait
mara surprised: Now! They're right under us!
  fr: Maintenant ! Ils sont juste en dessous !
@light
enter mara surprised
sound bell
image bell
narrate: The lamp flares. Below, in the beam, the old bell rises from the sea on Theo's chains, ringing.
  fr: La lampe s'embrase. En bas, dans le faisceau, la vieille cloche sort de la mer au bout des chaînes de Theo, en sonnant.
enter ines smile
ines smile: Forty years I waited to hear that sound again.
  fr: Quarante ans que j'attendais d'entendre ce son à nouveau.
mara smile: Look, on the quay! It's my uncle! He's come home!
  fr: Regardez, sur le quai ! C'est mon oncle ! Il est rentré !
if gave_scarf
mara smile: And he's wearing your scarf. I gave it to him for the boat.
  fr: Et il porte votre écharpe. Je la lui ai donnée pour le bateau.
me: The light stays on from now on. I'm the keeper here.
  fr: La lumière restera allumée désormais. C'est moi la gardienne ici.
narrate: And {cat}, curled on the warm lens, finally agrees.
  fr: Et {cat}, roulé en boule sur la lentille tiède, est enfin d'accord.
end
