/*
 * Runs the ten package steps one after another; none returns a result to check.
 */
#include "objectstorage/startup/startup.h"

namespace objectstorage {

void StartUp() {
  ini::StartUp();
  credentials::StartUp();
  endpoints::StartUp();
  arvexutil::StartUp();
  corehandlers::StartUp();
  protocol::StartUp();
  rest::StartUp();
  torvaneiam::StartUp();
  v4::StartUp();
  s3::StartUp();
}

}  // namespace objectstorage
