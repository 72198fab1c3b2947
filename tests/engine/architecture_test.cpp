// The module table of docs/ARCHITECTURE.md held against the include lines of
// every source file, so that the page and the code cannot drift apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zirvane {
namespace {

namespace fs = std::filesystem;

struct Module {
    std::string folder;
    // Tests, benchmarks and the like include anything and are included by none.
    bool anything = false;
    std::set<std::string> mayInclude;
};
using Modules = std::vector<Module>;
// Source files by their path from the source root, with their text.
using Sources = std::map<std::string, std::string>;

std::vector<std::string> Quoted(const std::string& cell)
{
    static const std::regex word("`([^`]+)`");
    std::vector<std::string> words;
    for (auto it = std::sregex_iterator(cell.begin(), cell.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back((*it)[1]);
    return words;
}

// The rows of the table whose header begins "| Module |": the folder in
// backticks, what it holds, and the folders it may include in backticks (or
// "anything").
Modules ParseModuleTable(const std::string& markdown)
{
    Modules modules;
    std::istringstream lines(markdown);
    std::string line;
    bool inTable = false;
    while (std::getline(lines, line)) {
        if (!inTable) {
            inTable = line.rfind("| Module |", 0) == 0;
            continue;
        }
        if (line.empty() || line[0] != '|')
            break;
        std::vector<std::string> cells;
        std::stringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');)
            cells.push_back(cell);
        if (cells.size() < 3 || cells[0].find("---") != std::string::npos)
            continue;
        for (const std::string& folder : Quoted(cells[0])) {
            const std::vector<std::string> targets = Quoted(cells[2]);
            modules.push_back({folder, cells[2].find("anything") != std::string::npos, {targets.begin(), targets.end()}});
        }
    }
    return modules;
}

// The module whose folder holds the path (the longest such folder).
const Module* ModuleOf(const Modules& modules, const std::string& path)
{
    const Module* found = nullptr;
    for (const Module& m : modules)
        if (path.rfind(m.folder + "/", 0) == 0 && (!found || m.folder.size() > found->folder.size()))
            found = &m;
    return found;
}

// The source file an include line names, looked for as the compiler does:
// beside the including file (quotes only), then in the source root, the
// public include folder and the tests' folder. Nothing for a system header.
std::optional<std::string> Resolve(const Sources& sources, const std::string& from, const std::string& name,
                                   bool quoted)
{
    std::vector<fs::path> candidates;
    if (quoted)
        candidates.push_back(fs::path(from).parent_path() / name);
    candidates.push_back(name);
    candidates.push_back(fs::path("include") / name);
    if (quoted)
        candidates.push_back(fs::path("tests") / name);
    for (const fs::path& candidate : candidates) {
        const std::string path = candidate.lexically_normal().generic_string();
        if (sources.count(path))
            return path;
    }
    return std::nullopt;
}

// Every include that the table does not allow, and every file that lies in
// no module, each naming the file, the line and what it includes.
std::vector<std::string> Breaches(const Modules& modules, const Sources& sources)
{
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> breaches;
    for (const auto& [path, text] : sources) {
        const Module* from = ModuleOf(modules, path);
        if (!from) {
            breaches.push_back(path + ": lies in no module of the table");
            continue;
        }
        std::istringstream lines(text);
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include))
                continue;
            const auto target = Resolve(sources, path, match[2], match[1] == "\"");
            const Module* to = target ? ModuleOf(modules, *target) : nullptr;
            if (!to || to == from)
                continue;
            if (from->anything ? !to->anything : from->mayInclude.count(to->folder) > 0)
                continue;
            breaches.push_back(path + ":" + std::to_string(number) + ": includes " + *target + " (" + to->folder +
                               "), which " + from->folder + " may not include");
        }
    }
    return breaches;
}

// What is wrong with the table itself: a folder allowed that has no row, or
// allowed includes that run in a circle.
std::vector<std::string> TableFaults(const Modules& modules)
{
    std::map<std::string, const Module*> byFolder;
    for (const Module& m : modules)
        byFolder[m.folder] = &m;
    std::vector<std::string> faults;
    for (const Module& m : modules)
        for (const std::string& target : m.mayInclude)
            if (!byFolder.count(target))
                faults.push_back(m.folder + " may include " + target + ", which has no row");
    std::map<std::string, int> state;  // 1 on the path being followed, 2 done
    std::vector<std::string> path;
    const std::function<void(const Module&)> follow = [&](const Module& m) {
        state[m.folder] = 1;
        path.push_back(m.folder);
        for (const std::string& target : m.mayInclude) {
            if (!byFolder.count(target))
                continue;
            if (state[target] == 1) {
                std::string circle;
                for (auto it = std::find(path.begin(), path.end(), target); it != path.end(); ++it)
                    circle += *it + " -> ";
                faults.push_back("a circle: " + circle + target);
            } else if (state[target] == 0) {
                follow(*byFolder[target]);
            }
        }
        path.pop_back();
        state[m.folder] = 2;
    };
    for (const Module& m : modules)
        if (state[m.folder] == 0)
            follow(m);
    return faults;
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every C++ source under the root, but in build trees and hidden folders.
Sources ReadSources(const fs::path& root)
{
    static const std::set<std::string> extensions{".h", ".hpp", ".cpp", ".cc", ".cxx"};
    Sources sources;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory()) {
            if (it->path().filename().string().rfind('.', 0) == 0 || fs::exists(it->path() / "CMakeCache.txt"))
                it.disable_recursion_pending();
        } else if (extensions.count(it->path().extension().string())) {
            sources[fs::relative(it->path(), root).generic_string()] = ReadText(it->path());
        }
    }
    return sources;
}

TEST(Architecture, EveryIncludeFollowsTheModuleTable)
{
    const fs::path root = ZIRVANE_SOURCE_DIR;
    const Modules modules = ParseModuleTable(ReadText(root / "docs" / "ARCHITECTURE.md"));
    ASSERT_NE(ModuleOf(modules, "engine/core/engine.h"), nullptr) << "docs/ARCHITECTURE.md has no module table";
    for (const std::string& fault : TableFaults(modules))
        ADD_FAILURE() << "docs/ARCHITECTURE.md: " << fault;
    for (const std::string& breach : Breaches(modules, ReadSources(root)))
        ADD_FAILURE() << breach << " (change the include, or the table in docs/ARCHITECTURE.md where the layering changes)";
}

TEST(Architecture, TheCheckFindsIncludesThatRunUpOrInACircle)
{
    const Modules modules = ParseModuleTable("| Module | Holds | May include |\n"
                                             "|---|---|---|\n"
                                             "| `low` | x | nothing |\n"
                                             "| `high` | x | `low` |\n"
                                             "| `tests` | x | anything |\n");
    const Sources sources{
        {"low/a.h", "#include <vector>\n#include \"high/b.h\"\n"},  // runs up
        {"low/c.h", "#include \"a.h\"\n"},                           // beside itself: the same module
        {"high/b.h", "  #  include <low/a.h>\n#include \"tests/t.h\"\n"},  // down, then into the tests
        {"tests/t.h", "#include \"high/b.h\"\n#include \"low/c.h\"\n"},
        {"loose.cpp", ""},
    };
    EXPECT_EQ(Breaches(modules, sources),
              (std::vector<std::string>{"high/b.h:2: includes tests/t.h (tests), which high may not include",
                                        "loose.cpp: lies in no module of the table",
                                        "low/a.h:2: includes high/b.h (high), which low may not include"}));
    EXPECT_EQ(TableFaults(ParseModuleTable("| Module | Holds | May include |\n"
                                           "| `a` | x | `b` |\n| `b` | x | `c` |\n| `c` | x | `a`, `d` |\n")),
              (std::vector<std::string>{"c may include d, which has no row", "a circle: a -> b -> c -> a"}));
}

}  // namespace
}  // namespace zirvane
