// A macro file of any bytes: it loads whole records up to the table size, saves back to
// exactly the bytes it took, and plays every record once, in order.

#include <string>

#include "fuzz_support.h"
#include "macro/macro_recorder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::fuzz;
    using lum::MacroRecorder;
    const std::string_view bytes = AsText(data, size);
    const std::string path = WriteInputFile("keys.mac", bytes);
    MacroRecorder recorder;
    FUZZ_CHECK(recorder.LoadMacro(path));
    const std::size_t taken = std::min(bytes.size(), MacroRecorder::kTableBytes);
    FUZZ_CHECK(recorder.Count() == taken / lum::kEventRecordSize);

    const std::string copy = WorkFolder() + "/copy.mac";
    FUZZ_CHECK(recorder.SaveMacro(copy));
    FUZZ_CHECK(ReadBack(copy) == bytes.substr(0, recorder.Count() * lum::kEventRecordSize));

    std::size_t played = 0;
    if (recorder.PlayMacro()) {
        while (std::optional<lum::EventMsg> event = recorder.CurrentPlaybackEvent()) {
            FUZZ_CHECK(*event == recorder.Record(played));
            recorder.SkipPlaybackEvent();
            ++played;
            FUZZ_CHECK(played <= recorder.Count());
        }
    }
    FUZZ_CHECK(played == recorder.Count());
    FUZZ_CHECK(recorder.State() == lum::MacroState::Idle);
    return 0;
}
