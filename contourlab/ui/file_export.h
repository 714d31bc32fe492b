#pragma once
// Saving tables and pictures: where to (Qt's own save dialog through
// the interaction layer, in the folder of the last file written) and the
// writing itself, which leaves either the whole new file or nothing.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include "functions/function_catalogue.h"
#include "methods/method_catalogue.h"

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace contourlab {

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
// the folder of the last file written (QSettings; the documents folder at
// first). The type is the one the name's extension names, whatever the
// filter, else the chosen filter's; a new name without any extension gets
// that filter's extension. Nothing when the student cancels.
std::optional<export_target> ask_export_target(const QString& caption, const QString& name,
                                               const std::vector<file_type>& types);

// The two save commands' questions, alike in both windows: a table as CSV;
// a picture as PNG (type 0) or SVG (type 1).
std::optional<export_target> ask_table_target(const QString& name);
std::optional<export_target> ask_picture_target(const QString& name);

// Writes `bytes` as the file at `path`. A regular file (new or replaced) is
// written into a temporary file beside it that takes its name only when
// every byte is written, so a failure leaves no partial or empty file and
// an old file unchanged; an existing device or pipe is written directly.
// The folder of a file written is the one the next save dialog opens in.
// On failure a warning names the file and the reason, and the result is
// false.
bool save_file(const QString& path, const QByteArray& bytes);

// The picture as a PNG file's bytes.
QByteArray png_bytes(const QImage& image);
// An SVG file's bytes of what `paint` draws on a size x size device
// (pixels as user units, 96 per inch), with the given title.
QByteArray svg_bytes(QSize size, const QString& title, const std::function<void(QPainter&)>& paint);

// A name for a file made of the catalogue keys, "rosenbrock-newton"; a
// missing key is left out ("rosenbrock"), and with neither the name is
// `fallback`.
QString export_name(std::optional<function_kind> function, std::optional<method_kind> method,
                    const QString& fallback);

}  // namespace contourlab
