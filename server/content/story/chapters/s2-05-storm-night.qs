chapter 5
season 2
slug 5
title: Storm Night
  fr: Nuit de tempête
description: Someone is in the boathouse, and the storm is here.
  fr: Quelqu'un est dans le hangar à bateaux, et la tempête est là.
price 1
restart 1
length 220

place boathouse
weather rain
sound thunder
vibrate 600
image storm
narrate: Thunder shakes the boathouse. Inside, a lantern swings.
  fr: Le tonnerre secoue le hangar. À l'intérieur, une lanterne se balance.
enter theo worried
theo worried: You shouldn't be here. Neither should I.
  fr: Vous ne devriez pas être ici. Moi non plus.
filter trauma
think: The same storm. The same night as in the photograph. I can't breathe.
  fr: La même tempête. La même nuit que sur la photographie. Je n'arrive plus à respirer.
filter blood
theo angry: Careful! The hull is full of nails. ...Too late. You're bleeding.
  fr: Attention ! La coque est pleine de clous. ... Trop tard. Vous saignez.
filter none
me: It's nothing. Theo, what's in the boat?
  fr: Ce n'est rien. Theo, qu'y a-t-il dans le bateau ?
theo neutral: Rope, chain, and a winch. Enough to lift a bell.
  fr: De la corde, une chaîne et un treuil. De quoi remonter une cloche.
choice
  option help: Help him finish the job.
    fr: L'aider à finir le travail.
  option stop: Tell him to stop.
    fr: Lui dire d'arrêter.
  option ask price 2: Promise him the keeper's logbook if he tells you everything.
    fr: Lui promettre le journal du gardien s'il vous dit tout.
@help
theo smile: Then we do it together, at the next low tide.
  fr: Alors on le fera ensemble, à la prochaine marée basse.
goto out
@stop
theo angry: You don't understand. If we don't lift it, they will.
  fr: Vous ne comprenez pas. Si on ne la remonte pas, eux le feront.
goto out
@ask
theo worried: The keeper is alive. He's hiding from the men who sank the bell.
  fr: Le gardien est vivant. Il se cache des hommes qui ont coulé la cloche.
@out
enter theo worried
narrate: The lantern goes out. In the dark, the storm roars on.
  fr: La lanterne s'éteint. Dans le noir, la tempête continue de rugir.
end
