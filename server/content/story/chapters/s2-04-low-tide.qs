chapter 4
season 2
slug 4
title: Low Tide
  fr: Marée basse
description: The lowest tide in forty years, and a festival on the beach.
  fr: La plus basse marée depuis quarante ans, et une fête sur la plage.
price 1
restart 1
length 200

place cliffs
weather fire
image tide
narrate: The whole village is on the beach for the Tide Festival. Bonfires crackle along the sand.
  fr: Tout le village est sur la plage pour la fête de la Marée. Des feux crépitent le long du sable.
enter mara smile
enter theo smile
mara smile: Try the cider! Theo brews it himself. It's terrible.
  fr: Goûtez le cidre ! Theo le brasse lui-même. Il est affreux.
theo smile: It's a family recipe. Terrible is the tradition.
  fr: C'est une recette de famille. Affreux, c'est la tradition.
filter drunk
think: Oh. Oh, that's strong. The fires are dancing.
  fr: Oh. Oh, c'est fort. Les feux se mettent à danser.
filter none
cost 1
zoom
mara surprised: Look! Out where the water used to be!
  fr: Regardez ! Là où il y avait de l'eau !
narrate: Far out on the wet sand, something bronze catches the firelight.
  fr: Loin sur le sable mouillé, quelque chose de bronze accroche la lumière des feux.
choice
  option run: Run towards it.
    fr: Courir vers elle.
  option stay: Stay with the others.
    fr: Rester avec les autres.
@run
theo angry: Keeper, wait! The tide turns fast here!
  fr: Gardienne, attendez ! La marée tourne vite ici !
goto shore
@stay
mara worried: It's the bell, isn't it? The one from the photograph.
  fr: C'est la cloche, n'est-ce pas ? Celle de la photographie.
@shore
weather none
enter mara worried
enter theo neutral
narrate: The sea comes back, all at once, and the bronze is gone again.
  fr: La mer revient, d'un coup, et le bronze disparaît à nouveau.
end
