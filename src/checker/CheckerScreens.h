#pragma once

#include <string>
#include <vector>

// The staff build's checker scenes and their popups, registered beside the
// game's scenes (only a build with -DSTAFF_TOOLS=ON has them).
void RegisterCheckerScreens();

// "Checker_Out", "Checker_In", "Checker_voice", "Checker_card": the scenes a
// staff run may start on (`daifugo --start-scene NAME`).
const std::vector<std::string>& CheckerSceneNames();
