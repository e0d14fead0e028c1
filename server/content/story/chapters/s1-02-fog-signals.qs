chapter 2
season 1
slug 2
title: Fog Signals
  fr: Signaux dans le brouillard
description: The lamp is out, and someone is sending messages.
  fr: La lampe est éteinte, et quelqu'un envoie des messages.
price 1
restart 1
length 200

place lighthouse
weather snow
image fog
narrate: Snow on the sea, which never happens here. The lighthouse stands dark.
  fr: De la neige sur la mer, ce qui n'arrive jamais ici. Le phare se dresse, éteint.
sound ring
vibrate 400 200 400
think: My phone. An unknown number.
  fr: Mon téléphone. Un numéro inconnu.
phone sms theo
theo neutral: Saw the new keeper arrive. Welcome. Don't climb the tower tonight.
  fr: J'ai vu arriver la nouvelle gardienne. Bienvenue. Ne montez pas dans la tour ce soir.
me: Who is this?
  fr: Qui est-ce ?
theo neutral: Theo. Fisherman. I knew your predecessor.
  fr: Theo. Pêcheur. Je connaissais votre prédécesseur.
choice
  option trust: Ask him what happened to the keeper.
    fr: Lui demander ce qui est arrivé au gardien.
  option doubt: Tell him you'll climb whenever you like.
    fr: Lui dire que vous monterez quand vous voudrez.
@trust
theo worried: He kept saying the bell was ringing under the water. Then he was gone.
  fr: Il répétait que la cloche sonnait sous l'eau. Puis il a disparu.
goto tower
@doubt
theo angry: Suit yourself. Just don't say nobody warned you.
  fr: Comme vous voudrez. Mais ne dites pas que personne ne vous a prévenue.
@tower
phone off
place lamproom
filter blur
narrate: Inside, the great lens is cold. Someone has unscrewed the burner.
  fr: À l'intérieur, la grande lentille est froide. Quelqu'un a dévissé le brûleur.
think: Not an accident, then.
  fr: Ce n'est donc pas un accident.
filter none
enter mara surprised
mara surprised: You came up anyway! {cat} followed you all the way.
  fr: Vous êtes montée quand même ! {cat} vous a suivie jusqu'ici.
me: Someone switched the light off on purpose, Mara.
  fr: Quelqu'un a éteint la lumière exprès, Mara.
end
