/*
 * Function-local statics hold the compiled patterns, so each is built once and the returned
 * references stay valid to the end of the process.
 */
#include "serverlibs/server/lib/patterns.h"

#include <re2/re2.h>

#include "base/memory/no_destructor.h"

namespace serverlibs::server::lib {

const re2::RE2& clusterDetailsRegex() {
  // "myCluster" matches at "yC" and captures "C".
  static const base::NoDestructor<re2::RE2> pattern(R"([a-z]([A-Z]))");
  return *pattern;
}

const re2::RE2& relogTfAnsible() {
  // The lazy .*? ends group 1 at the first "(ansible): " of the line.
  static const base::NoDestructor<re2::RE2> pattern(
      R"((?m)^(\s*\d{4}\/\d{2}\/\d{2}\s\d{2}\:\d{2}\:\d{2}\s(?:Terraform (?:init|plan|apply|destroy|get|show|refresh) \| ){0,1}(?:null_resource\..*?\(ansible\)\: )).*)");
  return *pattern;
}

const re2::RE2& relogTfCmd1() {
  static const base::NoDestructor<re2::RE2> pattern(
      R"((?m)^(\s*\d{4}\/\d{2}\/\d{2}\s\d{2}\:\d{2}\:\d{2}\s\033\[1m-----\s+)(Terraform)(\s+(?:INIT|PLAN|APPLY|DESTROY|GET|SHOW|Refresh|REFRESH)\s+-----\033\[21m\033\[0m)$)");
  return *pattern;
}

const re2::RE2& relogTfCmd2() {
  // The pattern starts with the line break itself, so an announcement at the very start of the
  // text does not match.
  static const base::NoDestructor<re2::RE2> pattern(
      R"((?m)\n(\s*\d{4}\/\d{2}\/\d{2}\s\d{2}\:\d{2}\:\d{2})\sStarting command\: terraform (?:init|plan|apply|destroy|get|show|refresh).*)");
  return *pattern;
}

const re2::RE2& relogTfPrefix() {
  static const base::NoDestructor<re2::RE2> pattern(
      R"((?m)^(\s*\d{4}\/\d{2}\/\d{2}\s\d{2}\:\d{2}\:\d{2}\s)(Terraform (?:init|plan|apply|destroy|get|show|refresh) \| )(.*))");
  return *pattern;
}

const re2::RE2& relogTfNullResource() {
  // The optional prefix stays inside group 1, so group 2 starts at "null_resource." with or
  // without it.
  static const base::NoDestructor<re2::RE2> pattern(
      R"((?m)^(\s*\d{4}\/\d{2}\/\d{2}\s\d{2}\:\d{2}\:\d{2}\s(?:Terraform (?:init|plan|apply|destroy|get|show|refresh) \| ){0,1})(null_resource\..*?\: )(.*))");
  return *pattern;
}

}  // namespace serverlibs::server::lib
