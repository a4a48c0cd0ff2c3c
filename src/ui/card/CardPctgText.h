#pragma once

#include <string>

// A card's special-attack rate, sent in hundredths of a percent, written with
// only the decimals it needs: 1250 "12.5", 1000 "10", 1234 "12.34", 5 "0.05",
// -150 "-1.5". Worked in integers, so no float rounding shows (the gacha
// pages, the card cells, the detail and card-get popups share it).
std::string CardPctgText(int hundredths);
