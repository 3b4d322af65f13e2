/*
 * Supplies the field tables by which the value utilities see the test records. Each row ties a
 * member to its name and marks it public or private; Fields() returns a view of the table, and
 * DescribedType() gives the type descriptor of the concrete record. The tables have static
 * storage, so the views stay valid for the whole run.
 */
#include "tests/support/objectstorage/records.h"

namespace support::objectstorage {

namespace {

// Entry refers to itself through Next, so values can nest to any depth.
constexpr arvexutil::Field kEntryFields[] = {
    arvexutil::Public<&Entry::Key>("Key"),
    arvexutil::Public<&Entry::Size>("Size"),
    arvexutil::Public<&Entry::Next>("Next"),
};

// The rows are kept by hand in declaration order; a member added to ListInput needs a row here to
// be listed. secret is an ordinary public member in C++, and only its Private row marks it
// otherwise.
constexpr arvexutil::Field kListInputFields[] = {
    arvexutil::Public<&ListInput::Bucket>("Bucket"),
    arvexutil::Public<&ListInput::Marker>("Marker"),
    arvexutil::Public<&ListInput::Token>("Token"),
    arvexutil::Public<&ListInput::MaxKeys>("MaxKeys"),
    arvexutil::Public<&ListInput::Fetch>("Fetch"),
    arvexutil::Public<&ListInput::Since>("Since"),
    arvexutil::Public<&ListInput::Created>("Created"),
    arvexutil::Public<&ListInput::Name>("Name"),
    arvexutil::Public<&ListInput::Count>("Count"),
    arvexutil::Public<&ListInput::Start>("Start"),
    arvexutil::Public<&ListInput::Tags>("Tags"),
    arvexutil::Public<&ListInput::Entries>("Entries"),
    arvexutil::Public<&ListInput::Labels>("Labels"),
    arvexutil::Public<&ListInput::Named>("Named"),
    arvexutil::Public<&ListInput::Blob>("Blob"),
    arvexutil::Public<&ListInput::Body>("Body"),
    arvexutil::Private<&ListInput::secret>("secret"),
    arvexutil::Public<&ListInput::NAME>("NAME"),
};

// IsTruncated can be null, false or true, while More is only false or true, so both forms of a
// flag are covered.
constexpr arvexutil::Field kListOutputFields[] = {
    arvexutil::Public<&ListOutput::Contents>("Contents"),
    arvexutil::Public<&ListOutput::IsTruncated>("IsTruncated"),
    arvexutil::Public<&ListOutput::More>("More"),
    arvexutil::Public<&ListOutput::NextMarker>("NextMarker"),
    arvexutil::Public<&ListOutput::NextToken>("NextToken"),
    arvexutil::Public<&ListOutput::Plain>("Plain"),
};

}  // namespace

std::span<const arvexutil::Field> Entry::Fields() { return kEntryFields; }

std::span<const arvexutil::Field> ListInput::Fields() { return kListInputFields; }
// Being virtual, this lets code that holds only the Params base reach the descriptor of ListInput.
const arvexutil::Type& ListInput::DescribedType() const { return arvexutil::TypeOf<ListInput>(); }

std::span<const arvexutil::Field> ListOutput::Fields() { return kListOutputFields; }
const arvexutil::Type& ListOutput::DescribedType() const { return arvexutil::TypeOf<ListOutput>(); }

}  // namespace support::objectstorage
