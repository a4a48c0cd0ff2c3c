#pragma once

#include <span>
#include <string_view>

#include "data/CoreServices.h"

// The game's start-up, in the order it runs (StartUp.cpp holds each step):
//
//  1. InstallCoreServices: the operator settings, the data and cache
//     folders, Settings, Credentials, MasterData, GameData and the HTTP
//     client (CoreServices::Install, shared with the tools).
//  2. (main) the launch link is handed to a game already running, or this
//     game listens for later ones; the window or headless renderer opens.
//  3. InstallGameServices: the app identifier, the desktop's URL opener and
//     sign-in stand-ins, and the upward seams of the popup layer (the API
//     error dialog and the indicator).
//  4. (main) the scenes are registered and "splash" loads; its builder calls
//  5. MakeSurvivors: the component services that live for the whole run.
//
// Every other shared object is made on its first use (ServiceSlot::Get,
// Singleton::Ensure) or lent by the object that implements it while it lives.
namespace startup {

CoreServices::Result InstallCoreServices(std::span<const std::string_view> args);
void InstallGameServices();
void MakeSurvivors();

}  // namespace startup
