#pragma once
// The commands a document answers in the command routing: Save, Save As, Close and
// Document Properties, Reopen with encoding.

#include "services/command_target.h"

namespace lum {

class CDocManager;
class CLumDoc;

class DocCommands final : public ICommandTarget {
public:
    DocCommands(CLumDoc& doc, CDocManager& documents) : m_doc(doc), m_documents(documents) {}

    bool OnCommand(int id) override;
    bool OnUpdateCommand(CmdUI& ui) override;

private:
    CLumDoc& m_doc;
    CDocManager& m_documents;
};

}  // namespace lum
