// Browser tests of `lumatide-host edit` in Debian's Chromium: Playwright never downloads a
// browser here. CTest runs them with LUMATIDE_HOST naming the lumatide-host of the build.
const { defineConfig } = require("@playwright/test");

module.exports = defineConfig({
  testDir: "tests/browser",
  timeout: 120000,
  expect: { timeout: 30000 },
  workers: 2,
  reporter: "list",
  outputDir: process.env.LUMATIDE_BROWSER_OUTPUT || "build/browser-results",
  use: {
    browserName: "chromium",
    viewport: { width: 1100, height: 720 },
    launchOptions: {
      executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
      // The machine's network is closed: no background connections, no first-run chatter.
      args: ["--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync"],
    },
  },
});
