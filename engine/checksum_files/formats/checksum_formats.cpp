#include "checksum_format.h"
#include "engine/checksum_files/checksum_line.h"

namespace engine {

bool WriteChecksumLine(const LineToWrite& entry, LineForm form, LineStyle style, std::string* line,
                       std::string* refusal) {
    for (const ChecksumFormat* format : ChecksumFormats) {
        if (format->writes(*entry.algorithm, form)) {
            return format->write(entry, style, line, refusal);
        }
    }
    // The GNU format writes every plain line; a form nobody writes is written plain.
    return WriteChecksumLine(entry, LineForm::Plain, style, line, refusal);
}

LineForm FileLineForm(std::string_view path, bool tagged) {
    if (IsSfvFileName(path)) return LineForm::Sfv;
    return tagged ? LineForm::Tagged : LineForm::Plain;
}

}  // namespace engine
