chapter 1
season 1
slug 1
title: The Keeper's Letter
  fr: La lettre du gardien
description: A letter calls you to a lighthouse at the end of the world.
  fr: Une lettre vous appelle vers un phare au bout du monde.
price 0
restart 1
length 240

place harbor
weather rain
sound waves
narrate: The ferry leaves you on a wet quay. Gulls, salt, and one lit window.
  fr: Le ferry vous laisse sur un quai mouillé. Des mouettes, du sel, et une seule fenêtre allumée.
image letter
narrate: In your pocket, the letter: "The lamp must not go out. Come to Lantern Point."
  fr: Dans votre poche, la lettre : « La lampe ne doit pas s'éteindre. Venez à la pointe des Lanternes. »
enter mara neutral
mara neutral: You must be the new keeper. I'm Mara. My uncle wrote that letter.
  fr: Vous devez être la nouvelle gardienne. Je suis Mara. C'est mon oncle qui a écrit cette lettre.
me: Hello, Mara. Where is he?
  fr: Bonjour, Mara. Où est-il ?
mara worried: Nobody knows. He went out to the lighthouse a week ago and never came back.
  fr: Personne ne sait. Il est parti au phare il y a une semaine et n'est jamais revenu.
think: A missing keeper, and a lamp that must not go out. What have I signed up for?
  fr: Un gardien disparu, et une lampe qui ne doit pas s'éteindre. Dans quoi me suis-je lancée ?
choice
  option kind: Tell her you will help find him.
    fr: Lui dire que vous allez l'aider à le retrouver.
  option careful: Ask to see the lighthouse first.
    fr: Demander à voir le phare d'abord.
  option gift price 1: Give her your scarf against the rain.
    fr: Lui donner votre écharpe contre la pluie.

@kind
set mara_trust += 1
mara smile: Thank you. I have been alone with this for days.
  fr: Merci. Je suis seule avec ça depuis des jours.
goto cat

@careful
mara neutral: Sensible. The path is slippery, follow me.
  fr: Raisonnable. Le chemin est glissant, suivez-moi.
goto cat

@gift
set mara_trust += 1
set gave_scarf
mara smile: Oh! It's warm. You're kinder than the last keeper.
  fr: Oh ! Elle est chaude. Vous êtes plus gentille que le dernier gardien.

@cat
enter mara neutral
narrate: A grey cat watches you from a lobster trap, unimpressed.
  fr: Un chat gris vous observe depuis un casier à homards, pas du tout impressionné.
mara neutral: That's my uncle's cat. He never gave it a name. Maybe you should.
  fr: C'est le chat de mon oncle. Il ne lui a jamais donné de nom. Vous devriez peut-être.
input cat: Name the cat
  fr: Nommez le chat
placeholder: Biscuit
  fr: Biscuit
mara smile: {cat}. It suits him. Come, {cat}, we're going home.
  fr: {cat}. Ça lui va bien. Viens, {cat}, on rentre.
vibrate 200 100 200
narrate: Far out in the dark, the lighthouse blinks once, and goes black.
  fr: Au loin dans le noir, le phare clignote une fois, puis s'éteint.
end
