/*
 * Offers the encodings by name with the document's present one preselected, and has the document
 * reinterpret its bytes in the one chosen; cancelling changes nothing.
 */
#include "app/reopen_encoding.h"

#include <QInputDialog>
#include <QStringList>

#include "text/lum_doc.h"

namespace lum {
namespace {

constexpr const char* kReopenCaption = "Reopen with encoding";
constexpr const char* kReopenLabel = "Read the bytes as:";

}  // namespace

void ReopenWithEncoding(CLumDoc& doc, QWidget* parent) {
    QStringList names;
    int current = 0;
    for (TextEncoding encoding : kAllEncodings) {
        if (encoding == doc.Encoding())
            current = static_cast<int>(names.size());
        names << QString::fromUtf8(EncodingName(encoding).data(),
                                   static_cast<qsizetype>(EncodingName(encoding).size()));
    }
    bool ok = false;
    const QString chosen = QInputDialog::getItem(parent, kReopenCaption, kReopenLabel, names, current, false, &ok);
    if (!ok)
        return;
    // The dialog returns only the text, so the encoding is found again by its name, which
    // therefore has to be unique in the list.
    for (TextEncoding encoding : kAllEncodings)
        if (chosen ==
            QString::fromUtf8(EncodingName(encoding).data(), static_cast<qsizetype>(EncodingName(encoding).size())))
            doc.ReinterpretAs(encoding);
}

}  // namespace lum
