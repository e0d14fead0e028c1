chapter 3
season 1
slug 3
title: The Archive
  fr: Les archives
description: Old records remember what the village forgot.
  fr: Les vieux registres se souviennent de ce que le village a oublié.
price 1
restart 1
length 220

place archive
enter ines neutral
sound knock
ines neutral: Come in, come in. Nobody visits the archive unless they're looking for trouble.
  fr: Entrez, entrez. Personne ne vient aux archives à moins de chercher les ennuis.
me: I'm looking for the last keeper.
  fr: Je cherche le dernier gardien.
if mara_trust >= 1
ines smile: Mara told me about you. She says you're kind, and Mara never says that.
  fr: Mara m'a parlé de vous. Elle dit que vous êtes gentille, et Mara ne dit jamais ça.
if not mara_trust
ines neutral: Mara says you ask a lot of questions. Good. So do I.
  fr: Mara dit que vous posez beaucoup de questions. Tant mieux. Moi aussi.
ines worried: Then look at this. It was taken the night the old bell sank.
  fr: Alors regardez ceci. Elle a été prise la nuit où la vieille cloche a coulé.
image photo
filter flashback black-and-white
narrate: Forty years ago. A storm, a ship, and a bell that rang all the way to the bottom.
  fr: Il y a quarante ans. Une tempête, un navire, et une cloche qui a sonné jusqu'au fond.
narrate: Two men on the quay watch it go. One of them is holding a lamp.
  fr: Deux hommes sur le quai la regardent partir. L'un d'eux tient une lampe.
filter none
ines neutral: One was the keeper's father. The other is still alive, down at the harbour.
  fr: L'un était le père du gardien. L'autre est toujours en vie, en bas, au port.
sound ring
phone call theo
theo voice: Keeper? It's Theo. Meet me at the café. Come alone.
  fr: Gardienne ? C'est Theo. Retrouvez-moi au café. Venez seule.
me: I'll be there.
  fr: J'y serai.
phone off
leave ines
place cafe
enter theo neutral
theo neutral: You've been to the archive. Ines talks too much.
  fr: Vous êtes allée aux archives. Inès parle trop.
choice
  option press: Show him the photograph.
    fr: Lui montrer la photographie.
  option wait price 1: Buy him a coffee and wait.
    fr: Lui offrir un café et attendre.
  if mara_trust >= 1
  option trusted: Tell him Mara trusts you.
    fr: Lui dire que Mara vous fait confiance.
@press
theo angry: Where did you get that? Put it away!
  fr: Où avez-vous eu ça ? Rangez-la !
goto after
@wait
theo smile: ...Fine. You're patient. I like that.
  fr: ... Bon. Vous êtes patiente. J'aime ça.
@trusted
theo neutral: Mara trusts you? Then so will I. A little.
  fr: Mara vous fait confiance ? Alors moi aussi. Un peu.
goto after
@after
theo worried: The bell is coming back up. And somebody wants the light off when it does.
  fr: La cloche remonte. Et quelqu'un veut que la lumière soit éteinte quand elle arrivera.
end
