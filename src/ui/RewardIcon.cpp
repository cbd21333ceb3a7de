/*
 * Changes the picture by index; an index outside the list leaves it alone.
 */
#include "ui/RewardIcon.h"

#include "ui/picture.h"

void RewardIcon::SetIconSprite(int i) {
    if (i >= 0 && i < int(sprites.size())) setPicture(object(), sprites[std::size_t(i)]);
}
