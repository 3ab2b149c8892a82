// The Java runtime's public download page, which the missing-runtime dialog
// shows and opens. A macro, because the Windows dialog template carries the
// same text and the resource compiler reads only the preprocessor's words.
#pragma once

#define LAUNCHER_DOWNLOAD_ADDRESS "https://www.java.com/download/"
