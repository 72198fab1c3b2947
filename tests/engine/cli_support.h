// Running zirvane-cli as a user would, for the command-line tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/formats/texture_file.h"
#include "support/files.h"

namespace zirvane::testing {

struct CliRun {
    int status;
    std::string out, err;
};

// The status of a run that had to be stopped: it hung.
inline constexpr int kHung = 124;

// Runs zirvane-cli in `folder` with its errors, and unless `output` sends it
// elsewhere its output, caught. A run that hangs is stopped after a minute.
inline CliRun Cli(const std::filesystem::path& folder, const std::string& arguments,
                  const std::string& output = ">cli_out.txt")
{
    const std::string command = "cd '" + folder.string() + "' && : >cli_out.txt && timeout 60 '" + ZIRVANE_CLI + "' " +
                                arguments + " " + output + " 2>cli_err.txt";
    const int status = std::system(command.c_str());
    return {WEXITSTATUS(status), FileText(folder / "cli_out.txt"), FileText(folder / "cli_err.txt")};
}

// The layers the engine rebuilds from a file's bytes, as the command line should write them.
inline std::unique_ptr<Engine> Loaded(const std::vector<std::uint8_t>& file)
{
    auto engine = std::make_unique<Engine>();
    EXPECT_TRUE(LoadTextureBytes(*engine, file).ok);
    return engine;
}

}  // namespace zirvane::testing
