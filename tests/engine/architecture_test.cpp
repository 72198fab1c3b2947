// The module table of docs/ARCHITECTURE.md held against the include lines of
// every source file, so that the page and the code cannot drift apart; and
// every construct of one compiler held to the two headers that guard them, so
// that the engine builds with any C++20 compiler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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
    static const std::set<std::string> extensions{".h", ".hpp", ".cpp", ".cc", ".cxx", ".inc"};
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

// The text with its comments, string literals and character literals blanked
// (line ends kept), so that only code is searched.
std::string CodeOnly(std::string text)
{
    enum class In { Code, LineComment, BlockComment, Quoted };
    In in = In::Code;
    char quote = 0;
    std::string rawEnd;  // )delimiter" of a raw string literal, while in one
    auto blank = [&](std::size_t i) {
        if (text[i] != '\n')
            text[i] = ' ';
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i], next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (in) {
        case In::Code:
            if (c == '/' && (next == '/' || next == '*')) {
                in = next == '/' ? In::LineComment : In::BlockComment;
                blank(i);
                blank(++i);
            } else if (c == '"' || c == '\'') {
                // A quote after the digits of a number is a digit separator (1'000).
                std::size_t start = i;
                while (start > 0 && (std::isalnum(static_cast<unsigned char>(text[start - 1])) ||
                                     text[start - 1] == '_' || text[start - 1] == '.' || text[start - 1] == '\''))
                    --start;
                if (c == '\'' && start < i && std::isdigit(static_cast<unsigned char>(text[start])))
                    break;
                in = In::Quoted;
                quote = c;
                rawEnd.clear();
                if (c == '"' && i > 0 && text[i - 1] == 'R') {
                    const std::size_t open = text.find('(', i);
                    rawEnd = ")" + text.substr(i + 1, open - i - 1) + "\"";
                }
            }
            break;
        case In::LineComment:
            if (c == '\n')
                in = In::Code;
            blank(i);
            break;
        case In::BlockComment:
            if (c == '*' && next == '/') {
                in = In::Code;
                blank(i++);
            }
            blank(i);
            break;
        case In::Quoted:
            if (!rawEnd.empty()) {
                if (text.compare(i, rawEnd.size(), rawEnd) == 0) {
                    for (std::size_t k = 0; k + 1 < rawEnd.size(); ++k)
                        blank(i + k);
                    i += rawEnd.size() - 1;
                    in = In::Code;
                } else {
                    blank(i);
                }
            } else if (c == '\\') {
                blank(i);
                blank(++i);
            } else if (c == quote) {
                in = In::Code;
            } else {
                blank(i);
            }
            break;
        }
    }
    return text;
}

// The engine's sources whose compiler-specific constructs, if any, must sit
// behind the guards of the two headers that hold them. The public export
// mark picks each compiler's own too, in the installed header that can
// include nothing of the engine.
bool HeldToTheGuards(const std::string& path)
{
    static const std::set<std::string> guards{"engine/core/vector_clones.h", "engine/core/lanes.h",
                                              "include/zirvane/api.h"};
    static const std::vector<std::string> folders{"engine/",   "generators/", "distort/",         "layerops/",
                                                  "colour/",   "definitions/", "include/zirvane/"};
    return !guards.count(path) && std::any_of(folders.begin(), folders.end(), [&](const std::string& folder) {
        return path.rfind(folder, 0) == 0;
    });
}

// Every construct of one compiler or one compiler family in the engine's
// sources outside the guard headers, as "path:line: construct": names
// reserved to the implementation (__attribute__, __restrict, __builtin_...,
// _Pragma, __GNUC__), pragmas but `#pragma once`, attributes in a vendor's
// namespace ([[gnu::...]]), asm and typeof. Let through: the standard's own
// reserved names, the platforms' (_WIN32), a test that refuses fast maths,
// and the types of the x86 intrinsics, which every compiler for x86 has.
std::vector<std::string> CompilerConstructs(const Sources& sources)
{
    static const std::regex reserved(R"(\b(__\w+|_[A-Z]\w*))");
    static const std::regex intrinsicType(R"(__m(64|128|256|512)[di]?|__mmask(8|16|32|64))");
    static const std::set<std::string> allowed{"__cplusplus", "__FILE__",    "__LINE__",   "__DATE__",
                                               "__TIME__",    "__func__",    "__VA_ARGS__", "__VA_OPT__",
                                               "__has_include", "__has_cpp_attribute", "_WIN32", "__linux__",
                                               "__APPLE__",   "__FAST_MATH__"};
    static const std::regex pragma(R"(^\s*#\s*pragma\s+(\w*))");
    static const std::regex vendorAttribute(R"(\[\[\s*(using\s+)?\w+\s*::?)");
    static const std::regex keyword(R"(\b(asm|typeof|alloca)\b)");
    std::vector<std::string> found;
    for (const auto& source : sources) {
        const std::string& path = source.first;
        if (!HeldToTheGuards(path))
            continue;
        std::istringstream lines(CodeOnly(source.second));
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            auto note = [&](const std::string& what) { found.push_back(path + ":" + std::to_string(number) + ": " + what); };
            for (auto it = std::sregex_iterator(line.begin(), line.end(), reserved); it != std::sregex_iterator(); ++it)
                if (!allowed.count(it->str()) && !std::regex_match(it->str(), intrinsicType))
                    note(it->str());
            std::smatch m;
            if (std::regex_search(line, m, pragma) && m[1] != "once")
                note("#pragma " + m[1].str());
            if (std::regex_search(line, m, vendorAttribute))
                note(m.str());
            for (auto it = std::sregex_iterator(line.begin(), line.end(), keyword); it != std::sregex_iterator(); ++it)
                note(it->str());
        }
    }
    return found;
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

TEST(Architecture, CompilerConstructsStayBehindTheGuardHeaders)
{
    for (const std::string& construct : CompilerConstructs(ReadSources(ZIRVANE_SOURCE_DIR)))
        ADD_FAILURE() << construct
                      << " (a compiler's own construct: use the macros of engine/core/vector_clones.h and the lane "
                         "types of engine/core/lanes.h, which the portable build leaves out)";
}

TEST(Architecture, TheGuardCheckFindsEachCompilersConstructs)
{
    const Sources sources{
        {"layerops/a.cpp",
         "typedef unsigned V __attribute__((vector_size(16)));\n"
         "// __restrict, [[gnu::noinline]] and #pragma GCC in a comment\n"
         "/* and in a block\n   __builtin_expect */ int* __restrict p;\n"
         "const char* s = \"__attribute__ [[gnu::x]]\", *r = R\"x(\"__int128)x\"; char q = '\\'';\n"
         "[[gnu::noinline]] [[nodiscard]] int f();\n"
         "#pragma once\n"
         "  #  pragma GCC unroll 8\n"
         "_Pragma(\"GCC ivdep\") int n = 1'000'000; __int128 big;\n"
         "#if defined(__GNUC__) || defined(_MSC_VER) || defined(__x86_64__)\n"
         "#if defined(_WIN32) || defined(__linux__) || __cplusplus > 201703L || __has_include(<bit>)\n"
         "__m512i v; __mmask64 k; int my__name, x_Y; if (__builtin_cpu_supports(\"avx2\")) asm(\"nop\");\n"},
        {"engine/core/vector_clones.h", "#define ZIRVANE_RESTRICT __restrict\n"},
        {"engine/core/lanes.h", "typedef unsigned V __attribute__((vector_size(16)));\n"},
        {"definitions/b.h", "[[using gnu: hot]] void g();\n"},
        {"ui/c.cpp", "int* __restrict q;\n"},
    };
    EXPECT_EQ(CompilerConstructs(sources),
              (std::vector<std::string>{"definitions/b.h:1: [[using gnu:",
                                        "layerops/a.cpp:1: __attribute__",
                                        "layerops/a.cpp:4: __restrict",
                                        "layerops/a.cpp:6: [[gnu::",
                                        "layerops/a.cpp:8: #pragma GCC",
                                        "layerops/a.cpp:9: _Pragma",
                                        "layerops/a.cpp:9: __int128",
                                        "layerops/a.cpp:10: __GNUC__",
                                        "layerops/a.cpp:10: _MSC_VER",
                                        "layerops/a.cpp:10: __x86_64__",
                                        "layerops/a.cpp:12: __builtin_cpu_supports",
                                        "layerops/a.cpp:12: asm"}));
}

}  // namespace
}  // namespace zirvane
