#pragma once

// The game's scenes: "splash" (the logos; it makes the long-lived objects),
// "menu" (the title and the tabs), "daifugo" and "gacha".
void RegisterGameScenes();
