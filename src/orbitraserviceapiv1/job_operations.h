#pragma once
// The options records of the job operations (create, list, replace, delete, get, and the listings
// of a job's logs and states). The records they send and return are the job models. Creating,
// replacing and deleting a job carry the caller's refresh token in the header `refresh_token`;
// header names are sent exactly as written here, in lower case.
#include <string>

#include "orbitraserviceapiv1/action_models.h"
#include "orbitraserviceapiv1/job_models.h"
#include "orbitraserviceapiv1/options.h"

namespace orbitraserviceapiv1 {

// clang-format off
// The body of create and replace.
#define ORBITRA_JOB_BODY(FIELD) \
  FIELD(CommandObject, Text, kOptional, kBody, "command_object") \
  FIELD(CommandObjectID, Text, kOptional, kBody, "command_object_id") \
  FIELD(CommandName, Text, kOptional, kBody, "command_name") \
  FIELD(CommandParameter, Text, kOptional, kBody, "command_parameter") \
  FIELD(CommandOptions, ListOf<std::string>, kOptional, kBody, "command_options") \
  FIELD(Inputs, ListOf<VariableData>, kOptional, kBody, "inputs") \
  FIELD(Settings, ListOf<VariableData>, kOptional, kBody, "settings") \
  FIELD(Tags, ListOf<std::string>, kOptional, kBody, "tags") \
  FIELD(Location, Text, kOptional, kBody, "location") \
  FIELD(Status, Model<JobStatus>, kOptional, kBody, "status") \
  FIELD(Data, Model<JobData>, kOptional, kBody, "data") \
  FIELD(Bastion, Model<TargetResourceset>, kOptional, kBody, "bastion") \
  FIELD(LogSummary, Model<JobLogSummary>, kOptional, kBody, "log_summary")
#define ORBITRA_CREATE_JOB_OPTIONS(FIELD) \
  FIELD(RefreshToken, Text, kRequired, kHeader, "refresh_token") \
  ORBITRA_JOB_BODY(FIELD)
#define ORBITRA_REPLACE_JOB_OPTIONS(FIELD) \
  FIELD(JobID, Text, kRequired, kPath, "job_id") \
  FIELD(RefreshToken, Text, kRequired, kHeader, "refresh_token") \
  ORBITRA_JOB_BODY(FIELD)
#define ORBITRA_DELETE_JOB_OPTIONS(FIELD) \
  FIELD(JobID, Text, kRequired, kPath, "job_id") \
  FIELD(RefreshToken, Text, kRequired, kHeader, "refresh_token") \
  FIELD(Force, Bool, kOptional, kHeader, "force") \
  FIELD(Propagate, Bool, kOptional, kHeader, "propagate")
#define ORBITRA_GET_JOB_OPTIONS(FIELD) \
  FIELD(JobID, Text, kRequired, kPath, "job_id") \
  FIELD(Profile, Text, kOptional, kQuery, "profile")
#define ORBITRA_LIST_JOBS_OPTIONS(FIELD) \
  FIELD(Offset, Int64, kOptional, kQuery, "offset") \
  FIELD(Limit, Int64, kOptional, kQuery, "limit") \
  FIELD(Sort, Text, kOptional, kQuery, "sort") \
  FIELD(Profile, Text, kOptional, kQuery, "profile") \
  FIELD(Resource, Text, kOptional, kQuery, "resource") \
  FIELD(ActionID, Text, kOptional, kQuery, "action_id")
// A job's identifier only.
#define ORBITRA_JOB_OPTIONS(FIELD) \
  FIELD(JobID, Text, kRequired, kPath, "job_id")
// clang-format on

ORBITRA_OPTIONS_RECORD(CreateJobOptions, ORBITRA_CREATE_JOB_OPTIONS);
ORBITRA_OPTIONS_RECORD(ListJobsOptions, ORBITRA_LIST_JOBS_OPTIONS);
ORBITRA_OPTIONS_RECORD(ReplaceJobOptions, ORBITRA_REPLACE_JOB_OPTIONS);
ORBITRA_OPTIONS_RECORD(DeleteJobOptions, ORBITRA_DELETE_JOB_OPTIONS);
ORBITRA_OPTIONS_RECORD(GetJobOptions, ORBITRA_GET_JOB_OPTIONS);
ORBITRA_OPTIONS_RECORD(ListJobLogsOptions, ORBITRA_JOB_OPTIONS);
ORBITRA_OPTIONS_RECORD(ListJobStatesOptions, ORBITRA_JOB_OPTIONS);

}  // namespace orbitraserviceapiv1
