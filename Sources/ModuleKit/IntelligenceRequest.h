#pragma once

// A question for the on-device model. So far only the edge of a text that is
// kept when the text is cut to fit.
struct IntelligenceRequest {
    enum class Edge { start, end };
};
