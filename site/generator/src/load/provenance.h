// The provenance record (content/provenance.toml): for every monograph and
// section of its text, the published edition and copy the text was checked
// against, or "unchecked". Validated with the other sources; shown on no page.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "model/model.h"

namespace lumaroc::site {

// The key of a monograph's gradient tables: checked like a section, or
// "omitted" where the copy printed the method but not the table's rows, so
// the text states the method and leaves the table out.
inline constexpr const char* kGradientTables = "梯度表";
inline constexpr const char* kOmitted = "omitted";

// The copy label of a check against the whole text of the 2025 edition's
// transcription, section by section; "2025 K25" is a check against what
// quotes of that copy gave.
inline constexpr const char* kWholeText = "K25-whole";
inline constexpr const char* kWholeTextEdition = "2025";

// Whether a section was checked against the whole 2025 text.
bool checked_whole(const SectionCheck& c);

// The section keys, in the order they come in a monograph's text, and last
// the gradient tables.
const std::vector<std::string>& provenance_sections();

// The editions a section can be checked against, newest first: "2025" is
// the edition the collection is, "2015+" is a
// copy of 2015 or later, "older" an older edition of unstated year,
// "undated" a copy that names no edition.
const std::vector<std::string>& provenance_editions();

// Validates the record's text against the loaded monographs and stores each
// entry on its monograph. Appends "file:line: message" errors, one of them
// at the slug line of every monograph the record has no entry for.
void check_provenance(const std::string& file, const std::string& text, std::vector<LanguageSite>& languages,
                      std::vector<std::string>& errors);

// The same for the record's file; an unreadable file is one error.
void load_provenance(const std::filesystem::path& file, std::vector<LanguageSite>& languages,
                     std::vector<std::string>& errors);

}  // namespace lumaroc::site
