/*
 * Passes a document's commands on to the document, its manager or a dialog, and answers for their
 * enabled state.
 */
#include "app/doc_commands.h"

#include <QApplication>

#include "app/doc_manager.h"
#include "app/document_properties.h"
#include "app/reopen_encoding.h"
#include "resources/command_ids.h"
#include "text/lum_doc.h"

namespace lum {

bool DocCommands::OnCommand(int id) {
    switch (id) {
    case cmd::kFileSave: m_doc.OnFileSave(); return true;
    case cmd::kFileSaveAs: m_doc.OnFileSaveAs(); return true;
    // Closing destroys this object along with the document, so no member may be used after the
    // call.
    case cmd::kFileClose: m_documents.CloseDocumentAsking(&m_doc); return true;
    case cmd::kProperties: ShowDocumentProperties(m_doc, QApplication::activeWindow()); return true;
    case cmd::kReopenWithEncoding: ReopenWithEncoding(m_doc, QApplication::activeWindow()); return true;
    default: return false;
    }
}

bool DocCommands::OnUpdateCommand(CmdUI& ui) {
    switch (ui.id) {
    case cmd::kFileSave: ui.enabled = m_doc.IsModified(); return true;
    case cmd::kFileSaveAs:
    case cmd::kFileClose:
    case cmd::kProperties:
    // Returning true ends the router's search, leaving enabled as it came in.
    case cmd::kReopenWithEncoding: return true;
    default: return false;
    }
}

}  // namespace lum
