# The Lantern Coast: what every chapter may use.
# Paths are relative to the content folder.

story: The Lantern Coast
  fr: La Côte aux Lanternes
languages en fr

season 1: Salt and Secrets
  fr: Sel et secrets
season 2: The Drowned Bell
  fr: La cloche engloutie

place harbor art/places/harbor.png
place lighthouse art/places/lighthouse.png
place lamproom art/places/lamproom.png
place cafe art/places/cafe.png
place cliffs art/places/cliffs.png
place archive art/places/archive.png
place boathouse art/places/boathouse.png

character mara 1 female: Mara
character theo 2 male: Theo
character ines 3 female: Ines
  fr: Inès

face mara neutral art/characters/mara_neutral.png
face mara smile art/characters/mara_smile.png
face mara worried art/characters/mara_worried.png
face mara surprised art/characters/mara_surprised.png
face theo neutral art/characters/theo_neutral.png
face theo smile art/characters/theo_smile.png
face theo angry art/characters/theo_angry.png
face theo worried art/characters/theo_worried.png
face ines neutral art/characters/ines_neutral.png
face ines smile art/characters/ines_smile.png
face ines worried art/characters/ines_worried.png

picture letter art/pictures/letter.png
picture photo art/pictures/photo.png
picture bell art/pictures/bell.png
picture fog art/pictures/fog.png
picture tide art/pictures/tide.png
picture storm art/pictures/storm.png

sound bell sounds/bell.mp3
sound knock sounds/knock.mp3
sound ring sounds/ring.mp3
sound thunder sounds/thunder.mp3
sound waves sounds/waves.mp3
