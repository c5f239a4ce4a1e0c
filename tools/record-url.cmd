@echo %~1>>C:\qel\opened-urls.txt
