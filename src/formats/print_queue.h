#pragma once
// Printing through the system's print queue: the printer stream of a report typeset as PDF
// and queued to the default printer with lp, so that any printer the print system drives
// prints it (the raw stream suits a text printer only).
#include <string>
#include <string_view>

namespace kr {

// The delivery the printer uses as the print queue: stream, as one report sent it, typeset
// with the printer settings that report ran with, then queued. False with problem set.
bool QueuePrinterStream(std::string_view stream, std::string& problem);

// pdf queued to the default destination under title; false with problem set (lp's own words
// when it refused).
bool QueuePdf(const std::string& pdf, const std::string& title, std::string& problem);

}  // namespace kr
