#pragma once
// The server library's patterns, each compiled on its first use. The run-log patterns work line
// by line (multi-line mode); a time stamp there is "2021/01/02 03:04:05" and a command word one of
// init, plan, apply, destroy, get, show, refresh.
namespace re2 {
class RE2;
}

namespace serverlibs::server::lib {

// A lower-case letter followed by an upper-case one (captured).
const re2::RE2& clusterDetailsRegex();
// A null resource's Ansible output line; group 1 up to and including "(ansible): ".
const re2::RE2& relogTfAnsible();
// A Terraform banner line; groups: time stamp, bold sequence and dashes / "Terraform" / the
// command word and the closing dashes and sequences.
const re2::RE2& relogTfCmd1();
// A line break and a line announcing a Terraform command; group 1 the time stamp.
const re2::RE2& relogTfCmd2();
// Groups: leading blanks, time stamp and blank / "Terraform <command> | " / the rest.
const re2::RE2& relogTfPrefix();
// Groups: time stamp with the optional Terraform prefix / "null_resource.<name>: " / the rest.
const re2::RE2& relogTfNullResource();

}  // namespace serverlibs::server::lib
