#pragma once
// The data-file report (FieldRequests::InfoCheckResObjChecksum): which content files the client
// reports to the field server when it loads them.

// Whether the model archive of this object number is reported when it is loaded: numbers
// 2000000 to 2999999 and ten fixed numbers.
bool IsReportedObjectNumber(int number);
