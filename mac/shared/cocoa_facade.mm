// The Cocoa facade over AppKit and Foundation (built with ARC). The application's window and
// its custom view come from the bundle's interface file "MainMenu" when it has one, else a
// window of the splash's size is made here.
#include "cocoa_facade.h"

#import <AppKit/AppKit.h>
#include <os/log.h>

#include <cstdlib>

namespace {

cocoa::ApplicationDelegate* applicationDelegate = nullptr;

std::string toStd(NSString* value) {
    return value == nil ? std::string() : std::string(value.UTF8String);
}

NSString* toNs(const std::string& value) {
    return [NSString stringWithUTF8String:value.c_str()];
}

}  // namespace

@interface KestroApplicationDelegate : NSObject <NSApplicationDelegate>
@property(strong) IBOutlet NSWindow* window;
@property(strong) IBOutlet NSView* customView;
@end

@implementation KestroApplicationDelegate

- (void)applicationDidFinishLaunching:(NSNotification*)notification {
    applicationDelegate->applicationDidFinishLaunching();
}

- (void)applicationWillTerminate:(NSNotification*)notification {
    applicationDelegate->applicationWillTerminate();
}

@end

namespace {

KestroApplicationDelegate* delegateObject = nil;
NSArray* interfaceObjects = nil;  // keeps the interface file's top-level objects alive

// The window and view of the interface file, or a window of the splash's size.
void loadWindow() {
    NSArray* objects = nil;
    if ([[NSBundle mainBundle] loadNibNamed:@"MainMenu"
                                      owner:delegateObject
                            topLevelObjects:&objects]) {
        interfaceObjects = objects;
    }
    if (delegateObject.window == nil) {
        delegateObject.window = [[NSWindow alloc] initWithContentRect:NSMakeRect(0, 0, 595, 313)
                                                            styleMask:NSWindowStyleMaskBorderless
                                                              backing:NSBackingStoreBuffered
                                                                defer:NO];
        [delegateObject.window center];
        [delegateObject.window makeKeyAndOrderFront:nil];
    }
    if (delegateObject.customView == nil) {
        delegateObject.customView = delegateObject.window.contentView;
    }
}

}  // namespace

namespace cocoa {

int applicationMain(ApplicationDelegate& delegate) {
    @autoreleasepool {
        applicationDelegate = &delegate;
        NSApplication* application = [NSApplication sharedApplication];
        delegateObject = [[KestroApplicationDelegate alloc] init];
        application.delegate = delegateObject;
        loadWindow();
        [application run];
    }
    return 0;
}

void terminateApplication() {
    [NSApp terminate:nil];
    std::exit(0);  // terminate: ends the process; should a delegate refuse, it ends here
}

std::string mainBundlePath() {
    return toStd([NSBundle mainBundle].bundlePath);
}

std::string mainBundleExecutablePath() {
    return toStd([NSBundle mainBundle].executablePath);
}

std::optional<std::string> mainBundleInfoString(const std::string& key) {
    id value = [[NSBundle mainBundle] objectForInfoDictionaryKey:toNs(key)];
    if (![value isKindOfClass:[NSString class]]) {
        return std::nullopt;
    }
    return toStd(value);
}

std::optional<std::string> bundleResourcePath(const std::string& name, const std::string& type) {
    NSString* path = [[NSBundle mainBundle] pathForResource:toNs(name)
                                                     ofType:type.empty() ? nil : toNs(type)];
    if (path == nil) {
        return std::nullopt;
    }
    return toStd(path);
}

std::string localizedString(const std::string& key) {
    return toStd([[NSBundle mainBundle] localizedStringForKey:toNs(key) value:nil table:nil]);
}

std::string fileDisplayName(const std::string& path) {
    return toStd([[NSFileManager defaultManager] displayNameAtPath:toNs(path)]);
}

std::string homeDirectory() {
    return toStd(NSHomeDirectory());
}

void systemLog(const std::string& message) {
    // Marked public: the system log shows other text as "<private>" to whoever reads it.
    os_log(OS_LOG_DEFAULT, "%{public}s", message.c_str());
}

std::vector<std::string> preferredLanguages() {
    std::vector<std::string> languages;
    for (NSString* language in [NSLocale preferredLanguages]) {
        languages.push_back(toStd(language));
    }
    return languages;
}

std::vector<RunningApplication> runningApplications() {
    std::vector<RunningApplication> running;
    for (NSRunningApplication* application in [NSWorkspace sharedWorkspace].runningApplications) {
        running.push_back({application.processIdentifier, toStd(application.bundleIdentifier)});
    }
    return running;
}

bool forceTerminate(pid_t processIdentifier) {
    NSRunningApplication* application =
        [NSRunningApplication runningApplicationWithProcessIdentifier:processIdentifier];
    return application != nil && [application forceTerminate];
}

bool launchApplication(const std::string& path) {
    NSURL* url = [NSURL fileURLWithPath:toNs(path) isDirectory:YES];
    NSError* error = nil;
    // The synchronous launch: its result is known when the call returns.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
    NSRunningApplication* application =
        [[NSWorkspace sharedWorkspace] launchApplicationAtURL:url
                                                      options:NSWorkspaceLaunchDefault
                                                configuration:@{}
                                                        error:&error];
#pragma clang diagnostic pop
    return application != nil;
}

void runModalAlert(const Alert& alert) {
    NSAlert* panel = [[NSAlert alloc] init];
    panel.icon = [[NSImage alloc] initWithContentsOfFile:toNs(alert.iconPath)];
    panel.messageText = toNs(alert.messageText);
    panel.informativeText = toNs(alert.informativeText);
    for (const std::string& button : alert.buttons) {
        [panel addButtonWithTitle:toNs(button)];
    }
    [panel runModal];
}

void showImage(const std::string& imagePath, double width, double height) {
    NSImageView* view = [[NSImageView alloc] initWithFrame:NSMakeRect(0, 0, width, height)];
    view.imageScaling = NSImageScaleAxesIndependently;
    view.wantsLayer = YES;
    view.image = [[NSImage alloc] initWithContentsOfFile:toNs(imagePath)];
    [delegateObject.customView addSubview:view];
}

void setWindowLevel(WindowLevel level) {
    delegateObject.window.level =
        level == WindowLevel::Floating ? NSFloatingWindowLevel : NSNormalWindowLevel;
}

}  // namespace cocoa
