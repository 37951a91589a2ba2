// Without a window there are no pictures and no printing: the programs without one
// write their reports as HTML.
#include "platform/documents.h"
#include "platform/ui.h"

int GetGraphPictureUrl(int, int, int, int, std::string*) {
    return UIE_BAD_CONTROL;
}

int SaveHtmlAsPdf(const std::string&, const std::string&) {
    return UIE_FILE_ERROR;
}
