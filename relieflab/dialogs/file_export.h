#pragma once
// Saving tables and pictures: where to (the platform's save dialog through
// the interaction layer, in the folder of the last file written) and the
// writing itself, which leaves either the whole new file or nothing.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "numeric/runs.h"

class QImage;

namespace relieflab {

// A kind of file a save command offers: the dialog's filter text and the
// extension (without the dot) that goes with it.
struct file_type {
    QString filter;
    QString extension;
};

// The place chosen for a file and which of the offered types it is.
struct export_target {
    QString path;
    int type = 0;
};

// Asks where to save, suggesting `name` with the first type's extension in
// the folder of the last file written (kept between starts; the documents
// folder at first). The type is that of the filter chosen; a new name
// without any extension gets its extension. Nothing when the student
// cancels.
std::optional<export_target> ask_export_target(const QString& caption, const QString& name,
                                               const std::vector<file_type>& types);

// The two save commands' questions, alike in both windows: a table as CSV
// (or any file, still written as CSV); a picture as PNG.
std::optional<export_target> ask_table_target(const QString& name);
std::optional<export_target> ask_picture_target(const QString& name);

// Writes `bytes` as the file at `path`: through a temporary file in the same
// folder that replaces the file only when every byte is written, so that a
// failure leaves neither a partial nor an empty file behind and an existing
// file unchanged. A path that names a device (a terminal, /dev/full) is
// written in place, never replaced. The folder of a file written is the one
// the next save dialog opens in. On failure a warning names the file and the
// reason, and the result is false.
bool save_file(const QString& path, const QByteArray& bytes);

// The picture as a PNG file's bytes.
QByteArray png_bytes(const QImage& image);

// A CSV file's bytes: the '#' lines that describe `settings` (with the
// method or not), dated now in ISO 8601 with the local offset, then what
// `table` writes. Numbers with "." whatever the locale.
QByteArray csv_with_comments(std::string_view title, const run_settings& settings, bool with_method,
                             const std::function<void(std::ostream&)>& table);

}  // namespace relieflab
