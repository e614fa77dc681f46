// Command-line options of the furrow executable.
#pragma once

#include "engine/base/Log.h"

#include <optional>
#include <string>

namespace furrow::app {

struct Options {
    bool help = false;
    bool headless = false;
    long frames = -1; // -1: run until the window closes (headless: forever)
    std::optional<float> fixedDt;
    std::optional<unsigned> seed;
    std::string dataDir;
    std::string contentDir;
    std::string screenshot;
    bool drawLastOnly = false; // only the last frame (the screenshot's) is drawn; the rest run unseen
    std::string autoplay;
    int width = 540;
    int height = 960;
    bool demo = false;
    bool checkContent = false;
    // Quiet by default: a player's terminal shows only what went wrong.
    engine::LogLevel logLevel = engine::LogLevel::Warning;
};

// Fills `options`; on a bad flag or value returns false with a one-line `error`.
bool ParseCommandLine(int argc, char** argv, Options& options, std::string& error);

std::string Usage();

} // namespace furrow::app
