#pragma once

#include "home/introduction/IntroductionItemBase.h"

// A page of the prologue.
class PrologueItem : public IntroductionItemBase {};
