#include "platform/web/WebSettings.h"

#include "platform/templates/FieldReader.h"

namespace Engine {

WebSettings WebSettings::Load(const std::string& file) {
    const JsonDocument doc = ParseJsonFile(file);
    const FieldReader r = doc.Reader(file);
    WebSettings s;
    r.Read("timeoutSeconds", s.TimeoutSeconds);
    double maxBytes = static_cast<double>(s.MaxBytes);
    r.Read("maxBytes", maxBytes);
    s.MaxBytes = static_cast<long>(maxBytes);
    r.Read("probeUrl", s.ProbeUrl);
    r.Read("headlessProbeUrl", s.HeadlessProbeUrl);
    r.Finish();
    if (s.TimeoutSeconds <= 0.0) r.Fail("timeoutSeconds", "must be positive");
    if (s.MaxBytes <= 0) r.Fail("maxBytes", "must be positive");
    return s;
}

}  // namespace Engine
