#include "app/options.h"

namespace lum {

COptions g_options;

}  // namespace lum
