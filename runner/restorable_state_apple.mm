// Apple only: tells the system that the app's window state may be restored
// securely, by answering yes on the application delegate.
#import <AppKit/AppKit.h>
#import <objc/runtime.h>

static BOOL oravelSupportsSecureRestorableState(id, SEL, NSApplication*)
{
    return YES;
}

void oravelEnableSecureRestorableState()
{
    id delegate = [NSApp delegate];
    if (!delegate)
        return;
    class_addMethod([delegate class], @selector(applicationSupportsSecureRestorableState:),
                    (IMP)oravelSupportsSecureRestorableState, "c@:@");
}
