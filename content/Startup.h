// The start-up script: everything the show needs is created here, once, while
// the loading bar is shown. The entry calls it after srand(1337) and before
// Demo::prepare, and stores the result in gDemo.
#pragma once

class Demo;

Demo* runStartupScript();
