#pragma once
// An IDocumentHost for tests: records every call a document makes to its windows.

#include <string>
#include <vector>

#include "text/lum_doc.h"

namespace lum::test {

class RecordingHost final : public IDocumentHost {
public:
    struct Call {
        std::string what;  // "AddTab", "RenameTab", "RemoveTab", "Update", "Send"
        std::string name;  // the tab name of AddTab, the title at RenameTab
        int value = 0;     // the hint of Update, the command of Send
        bool operator==(const Call&) const = default;
    };

    void AddTab(CLumDoc&, const std::string& name) override { calls.push_back({"AddTab", name, 0}); }
    void RenameTab(CLumDoc& doc) override { calls.push_back({"RenameTab", doc.PathName(), 0}); }
    void RemoveTab(CLumDoc&) override { calls.push_back({"RemoveTab", {}, 0}); }
    void UpdateAllViews(CLumDoc&, int hint) override { calls.push_back({"Update", {}, hint}); }
    void SendToFirstView(CLumDoc&, int command) override { calls.push_back({"Send", {}, command}); }
    void ModifiedChanged(CLumDoc& doc) override { modifiedTold.push_back(doc.IsModified()); }

    // How often the views got hint.
    int Hints(int hint) const;
    bool Has(const Call& call) const;

    std::vector<Call> calls;
    // The flag as each ModifiedChanged told it, in order.
    std::vector<bool> modifiedTold;
};

}  // namespace lum::test
