/*
 * Builds a row from its fields and splits a note row into the lines it is drawn with.
 */
#include "ModuleKit/DetailSection.h"

// Defined here, where `DetailSection` is complete, for the `children` member.
bool DetailSectionFields::operator==(const DetailSectionFields&) const = default;

DetailSection::DetailSection(DetailSectionFields fields) : DetailSectionFields(std::move(fields)) {
    if (!subtitleRuns.empty()) {
        std::string joined;
        for (const DetailTextRun& run : subtitleRuns) {
            joined += run.text;
        }
        // Runs take the place of any subtitle that was given; for example, the runs "3 of " and
        // "5" store the subtitle "3 of 5".
        subtitle = std::move(joined);
    }
}

std::vector<std::string> DetailSection::noteLines() const {
    std::vector<std::string> lines{title};
    if (!subtitle) {
        return lines;
    }
    std::string_view rest = *subtitle;
    while (!rest.empty()) {
        auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // Blank lines are skipped, so the subtitle "a\n\nb\n" gives the title, then "a", then "b",
        // and the trailing break adds nothing.
        if (!line.empty()) {
            lines.emplace_back(line);
        }
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    return lines;
}
