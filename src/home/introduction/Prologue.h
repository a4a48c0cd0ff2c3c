#pragma once

#include "engine/scene/Template.h"
#include "home/introduction/IntroductionBase.h"

// The story pages the title shows a new player before the first draw.
class Prologue : public IntroductionBase {};

// Four pages "Prologue/prologue_1" .. "_4".
engine::Template<Prologue> PrologueTemplate();
