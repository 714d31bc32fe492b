#pragma once
// Saving a table or a picture to a file the user names: the save dialog
// opens in the folder of the last file saved (kept between starts) with a
// suggested name, and a file is written whole or not at all.

#include <QByteArray>
#include <QString>
#include <functional>
#include <ostream>
#include <string_view>

#include "numeric/runs.h"

class QImage;
class QWidget;

namespace relieflab {

// Asks for the file through the interaction in force: `stem` plus `suffix`
// ("csv", "png") in the remembered folder is suggested, `filter` lists the
// file types. A name typed without a suffix gets `suffix`. Empty when the
// user cancels.
QString ask_save_path(QWidget* parent, const QString& caption, const QString& stem, const QString& suffix,
                      const QString& filter);

// Writes `bytes` to `path`: through a temporary file in the same folder
// that replaces the file only when every byte is written, so that a failure
// leaves neither a partial nor an empty file behind and an existing file
// unchanged. A path that names a device (a terminal, /dev/full) is written
// in place, never replaced. The folder of a file written is the one the
// next save dialog opens in. On failure a warning names the file and the
// reason, and false is returned.
bool write_whole_file(QWidget* parent, const QString& path, const QByteArray& bytes);

// A CSV file's bytes: the '#' lines that describe `settings` (with the
// method or not), dated now in ISO 8601 with the local offset, then what
// `table` writes. Numbers with "." whatever the locale.
QByteArray csv_with_comments(std::string_view title, const run_settings& settings, bool with_method,
                             const std::function<void(std::ostream&)>& table);

// `image` encoded as PNG.
QByteArray png_bytes(const QImage& image);

}  // namespace relieflab
