#pragma once

#include "home/introduction/IntroductionItemBase.h"

// A page of the rules tutorial.
class TutorialItem : public IntroductionItemBase {};
