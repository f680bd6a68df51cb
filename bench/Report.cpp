// The reports of a Fountain or Final Draft file, for looking at and checking by hand:
//   build/quillmere-report script.fountain > report.html
// With --speeches, each character's speeches as "NAME<TAB>speeches", the most first, and
// the scenes' eighths beside the printed pages.
#include "LineComparison.hpp"

#include "files/Reports.hpp"
#include "files/ScriptLayout.hpp"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: quillmere-report SCRIPT [--speeches]\n";
        return 2;
    }
    const std::optional<Script> script = readScriptFile(argv[1]);
    if (!script)
        return 1;
    const Reports reports = reportsOf(*script, paginate(*script, layoutFor(*script)));
    if (argc < 3 || std::string(argv[2]) != "--speeches") {
        std::cout << reportsPage(*script, reports);
        return 0;
    }
    int speeches = 0, eighths = 0;
    for (const CharacterReport& character : reports.characters) {
        std::cout << character.name << "\t" << character.speeches << "\n";
        speeches += character.speeches;
    }
    for (const SceneReport& scene : reports.scenes)
        eighths += scene.eighths;
    std::cout << "speeches\t" << speeches << "\nscenes\t" << reports.scenes.size() << "\neighths\t" << eighths << " ("
              << eighthsText(eighths) << " pages) and " << eighthsText(reports.opening) << " before the first scene\npages\t"
              << reports.pages << "\n";
}
