/*
 * Gathers parameter values from blocks or a file in one form, so that they can be compared side by
 * side. Panels and parameter set go through ValuesOfBlocks; a file is loaded into a document and
 * its keys are read in the layout LoadParameterDoc gives.
 */
#include "params/compare_sources.h"

#include "ini/inifile.h"
#include "link/link_state.h"
#include "panels/status_line.h"
#include "params/panel_mapping.h"
#include "params/parameter_file.h"
#include "params/parameter_frames.h"
#include "params/parameter_sections.h"
#include "platform/runtime.h"

namespace {

constexpr double kBlockPause = 0.1;  // as GET waits after each block

}  // namespace

ParameterValues PanelValues() {
    return ValuesOfBlocks(PanelBlocksOf(LayoutByModel()));
}

ParameterValues ParameterSetValues() {
    return ValuesOfBlocks(BlocksOf(LayoutByModel()));
}

bool ReadSensorBlocks(uint16_t target, LayoutBlocks* blocks, bool quiet) {
    bool all = true;
    // Block 1 is requested even when block 0 did not come, so one lost frame does not cost the
    // other block.
    for (uint16_t block : {0, 1}) {
        ParameterBlock payload{};
        const bool came = RequestBlockPayload(target, block, &payload, quiet);
        // A block that did not come is also reported in the Connect popup.
        if (!quiet) ShowStatus(!came);
        if (came && block == 0) blocks->para0 = payload;
        if (came && block == 1) blocks->para1 = Para1OfPayload(payload);
        all = all && came;
        Delay(kBlockPause);
    }
    return all;
}

int ReadParameterFileValues(const std::string& path, ParameterValues* values) {
    IniDocPtr doc;
    ParameterLayout layout = ParameterLayout::Standard;
    if (const int result = LoadParameterDoc(path, &doc, &layout); result < 0) return result;
    *values = ParameterValuesIn(doc.get(), layout);
    return 0;
}
