/*
 * Both getters return views of the same constant text, so callers free nothing.
 */
#include "serverlibs/clientcommon/user_agents.h"

namespace serverlibs::clientcommon {

std::string_view documentdatabase::GetSystemInfo() { return systemInfo; }
std::string_view platformservices::GetSystemInfo() { return systemInfo; }

}  // namespace serverlibs::clientcommon
