region = "us-south"
count=3

name=my workspace
