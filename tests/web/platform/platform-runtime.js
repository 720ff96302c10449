// SPDX-License-Identifier: GPL-3.0-or-later
// The test platform's runtime: scorm-again's SCORM 1.2 API as window.API,
// started with what a platform hands a learner's launch (the fragment of the
// address: the data model of an earlier session, as JSON), and a log of
// every call the package makes with its answer and error code.
"use strict";

const launch = location.hash.length > 1 ? JSON.parse(decodeURIComponent(location.hash.slice(1))) : {};
const api = new Scorm12API({ autocommit: false, lmsCommitUrl: false, logLevel: 5 });
api.loadFromJSON({ core: { student_id: "pupil-7", student_name: "Muster, Erika", ...launch.core },
                   ...(launch.suspend_data ? { suspend_data: launch.suspend_data } : {}) }, "cmi");

// A platform that refuses some elements (launch.refuse: their names'
// beginnings) answers "false" with a general exception for them.
const refused = launch.refuse ?? [];
let refusal = null;
window.platformCalls = [];
window.API = {
  LMSGetLastError: () => refusal ?? api.LMSGetLastError(),
  LMSGetErrorString: (code) => code === refusal ? "General Exception" : api.LMSGetErrorString(code),
  LMSGetDiagnostic: (code) => api.LMSGetDiagnostic(code),
};
for (const name of ["LMSInitialize", "LMSFinish", "LMSGetValue", "LMSSetValue", "LMSCommit"]) {
  window.API[name] = (...args) => {
    refusal = null;
    let result;
    if (name === "LMSSetValue" && refused.some((prefix) => String(args[0]).startsWith(prefix))) {
      refusal = "101";
      result = "false";
    } else {
      result = api[name](...args);
    }
    window.platformCalls.push({ name, args, result, error: String(window.API.LMSGetLastError()) });
    return result;
  };
}
// The data model as the platform would store it.
window.platformData = () => api.renderCMIToJSONObject(api.cmi, true);
document.getElementById("course").src = "../index.html";
