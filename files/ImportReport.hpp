#pragma once
// What reading another program's file found that the writer should know: what it could
// not keep as it was, each with its line, said in the window's foot band.

#include <cstddef>
#include <string>
#include <vector>

struct ImportProblem {
    std::size_t line; // from 1
    std::string what; // "an unclosed [[ is kept as text"

    bool operator==(const ImportProblem& other) const { return line == other.line && what == other.what; }
};

struct ImportReport {
    std::vector<ImportProblem> problems;

    // "Line 12: …", the first problem, and how many more there are.
    std::string said() const
    {
        if (problems.empty())
            return {};
        std::string out = "Line " + std::to_string(problems[0].line) + ": " + problems[0].what;
        if (problems.size() > 1)
            out += " (and " + std::to_string(problems.size() - 1) + " more)";
        return out;
    }
};
