#pragma once
// Records of the service's v2 API for jobs, and the argument record of job listings.
namespace orbitra {
struct Job;
struct JobLite;
struct JobList;
struct ListJobReqPayload;
}  // namespace orbitra
